package com.nuv.tavk;

// Stand-in for the host activity's class: records every call the game makes.
public final class tavk {
    public static int startLoginCalls;
    public static int toastCalls;
    public static String lastToast;
    public static int showSettingCalls;
    public static int enterMapCalls;
    public static int showBannerCalls;
    public static int hasBannerCalls;
    public static int hasTouchScreenCalls;
    public static int getBaseUrlCalls;
    public static int getLanguageCalls;
    public static int pointCalls;
    public static int[] lastPoint;
    // The Java name of the thread of the last call.
    public static String lastThread;

    // What the queries answer; set by the test.
    public static boolean banner;
    public static boolean touchScreen;
    public static String baseUrl;
    public static String language;

    public static void reset() {
        startLoginCalls = toastCalls = showSettingCalls = enterMapCalls = showBannerCalls = 0;
        hasBannerCalls = hasTouchScreenCalls = getBaseUrlCalls = getLanguageCalls = pointCalls = 0;
        lastToast = null;
        lastPoint = null;
        lastThread = null;
        banner = false;
        touchScreen = false;
        baseUrl = null;
        language = null;
    }

    private static void seen() { lastThread = Thread.currentThread().getName(); }

    public static void startLogin() { seen(); startLoginCalls++; }
    public static void androidToast(String text) { seen(); toastCalls++; lastToast = text; }
    public static void showSetting() { seen(); showSettingCalls++; }
    public static void enterMap() { seen(); enterMapCalls++; }
    public static void showBanner() { seen(); showBannerCalls++; }
    public static boolean hasBanner() { seen(); hasBannerCalls++; return banner; }
    public static boolean hasTouchScreen() { seen(); hasTouchScreenCalls++; return touchScreen; }
    public static String getBaseUrl() { seen(); getBaseUrlCalls++; return baseUrl; }
    public static String getLanguage() { seen(); getLanguageCalls++; return language; }
    public static void uploadDataPointThree(int a, int b, int c) {
        seen();
        pointCalls++;
        lastPoint = new int[] {a, b, c};
    }
}
