package com.core;

// What a host does with the callbacks: each runs on a thread of the host's own (as a login
// screen's result would), not on the game's thread, and returns once the call is made.
public final class HostScript {
    private static void onHostThread(Runnable r) throws InterruptedException {
        Thread t = new Thread(r, "host-ui");
        t.start();
        t.join();
    }

    public static void loginSuccess(int uid, String data) throws InterruptedException {
        onHostThread(() -> JniCall.loginSuccess(uid, data));
    }

    public static void loginOut() throws InterruptedException { onHostThread(JniCall::loginOut); }

    public static void changeVoice(int flag) throws InterruptedException {
        onHostThread(() -> JniCall.ChangeVoice(flag));
    }

    public static void setVersionLow() throws InterruptedException { onHostThread(JniCall::setVersionLow); }
}
