#pragma once
// Sharing: the Java side's share board and the screenshot it shares.
class JNI {
public:
    static void openUmengShareJni();
    // Writes the running scene as "share.jpg" (PNG content) into the writable folder.
    static void getScreenPic();
};
