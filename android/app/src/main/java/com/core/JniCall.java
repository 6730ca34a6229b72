package com.core;

/**
 * The game's callbacks for the host, registered by the native library when it is loaded. Any
 * thread may call them; the game hands each over to its own thread.
 */
public final class JniCall {
    private JniCall() {}

    public static native void loginSuccess(int uid, String data);
    public static native void loginOut();
    public static native void ChangeVoice(int flag);
    public static native void setVersionLow();
}
