#pragma once
// Sharing: the Java side's share board and the screenshot it shares.
class JNI {
public:
    static void openUmengShareJni();
    // Writes the running scene as "share.jpg" (PNG content) into the writable folder: at
    // the end of the frame when asked during one (the last ask of a frame wins), at once
    // between frames. The file itself is written off the game thread.
    static void getScreenPic();
};
