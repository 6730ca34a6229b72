package com.core;

// The game's native methods, as the host activity declares them; the library registers them when
// it is loaded.
public final class JniCall {
    public static native void loginSuccess(int uid, String data);
    public static native void loginOut();
    public static native void ChangeVoice(int flag);
    public static native void setVersionLow();
}
