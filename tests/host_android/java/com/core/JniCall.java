package com.core;

// The game's native methods, as the host activity declares them; the library registers them when
// it is loaded.
public final class JniCall {
    public static native void loginSuccess(int uid, String data);
    public static native void loginOut();
    public static native void ChangeVoice(int flag);
    public static native void setVersionLow();

    public static native void nativeInit(int width, int height, String assetRoot, String dataDir);
    public static native boolean nativeStep();
    public static native void nativeTouch(int action, int pointerId, float x, float y);
    public static native boolean nativeKey(boolean down, int keyCode);
    public static native void nativePause();
    public static native void nativeResume();
}
