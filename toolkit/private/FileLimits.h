#pragma once
// Writes past the user's limit on a file's size fail with EFBIG, reported like a full disk,
// instead of ending the program with SIGXFSZ. Called before every file the toolkit writes.
void IgnoreFileSizeSignal();
