package com.nuv.tavk;

// An older or broken host class: some methods are missing, some have another signature or are
// not static, one throws. Only startLogin matches.
public final class tavkPartial {
    public static int startLoginCalls;
    public static int otherCalls;

    public static void startLogin() { startLoginCalls++; }
    public static void androidToast(int text) { otherCalls++; }    // wrong parameter type
    public static int hasBanner() { otherCalls++; return 1; }      // wrong return type
    public String getBaseUrl() { otherCalls++; return "x"; }       // not static
    public static void enterMap() { throw new IllegalStateException("host is not ready"); }
    public static void uploadDataPointThree(int a, int b) { otherCalls++; }  // too few values
    // showSetting, showBanner and hasTouchScreen are missing.
}
