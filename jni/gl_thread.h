#pragma once
// The GL thread: the thread of the latest nativeInit. Game and engine state is touched
// there only. A native called on any other thread (a payment result on the UI thread, a
// coin grant from a push handler, a touch the shell did not queue) is queued here and
// run at the start of the next nativeRender, in the order the calls came.
//
// Before the first nativeInit there is no GL thread: calls are dropped with one log line
// each, as there is no game to run them.
#include <functional>

namespace glthread {

// nativeInit: the calling thread becomes the GL thread.
void adoptCurrentThread();
bool isCurrent();

// Runs call at once on the GL thread, else queues it. name is for the log.
void run(const char* name, std::function<void()> call);

// The start of nativeRender: runs what other threads queued, oldest first. Calls queued
// meanwhile wait for the next frame.
void runQueued();

}  // namespace glthread
