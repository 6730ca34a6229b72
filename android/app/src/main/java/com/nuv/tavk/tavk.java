package com.nuv.tavk;

import android.content.Context;
import android.content.pm.PackageManager;
import android.util.Log;
import android.widget.Toast;

import com.core.JniCall;

import org.libsdl.app.SDLActivity;

import java.util.Locale;

/**
 * The host activity: SDL's activity runs the game (libquorvex_android.so, whose SDL_main is the
 * SDL host), and the game calls the static methods below on its own thread. There is no account
 * service yet: a login is a guest login. Settings and banner do not exist on this platform.
 */
public class tavk extends SDLActivity {
    private static final String TAG = "quorvex";

    @Override
    protected String[] getLibraries() {
        // Dependencies first: the C++ runtime, SDL and its libraries, then the game.
        return new String[] {"c++_shared", "SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "quorvex_android"};
    }

    private static Context context() { return SDLActivity.getContext(); }

    // ---- host calls (any thread; the game's own, normally) ----

    public static void startLogin() {
        Log.i(TAG, "login as guest");
        JniCall.loginSuccess(0, "");
    }

    public static void androidToast(final String text) {
        final Context c = context();
        if (!(c instanceof SDLActivity)) {
            Log.i(TAG, "toast: " + text);
            return;
        }
        ((SDLActivity) c).runOnUiThread(new Runnable() {
            @Override
            public void run() { Toast.makeText(c, text, Toast.LENGTH_SHORT).show(); }
        });
    }

    public static void showSetting() { Log.i(TAG, "settings (none on this platform)"); }

    public static void enterMap() { Log.i(TAG, "the hub opened"); }

    public static void showBanner() { Log.i(TAG, "banner (none on this platform)"); }

    public static boolean hasBanner() { return false; }

    public static String getBaseUrl() { return BuildConfig.BASE_URL; }

    public static void uploadDataPointThree(int a, int b, int c) {
        Log.i(TAG, "analytics: " + a + "," + b + "," + c);
    }

    public static boolean hasTouchScreen() {
        Context c = context();
        return c != null && c.getPackageManager().hasSystemFeature(PackageManager.FEATURE_TOUCHSCREEN);
    }

    public static String getLanguage() {
        String language = Locale.getDefault().getLanguage();
        return language != null ? language : "";
    }
}
