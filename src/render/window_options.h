#pragma once

#include <string>

namespace sushi {

// How the windowed game runs: the window's size, an optional screenshot run, the font.
struct WindowOptions {
  int width = 540;
  int height = 960;
  // With a path: run `frames` frames of one fixed step each, write the last as a PNG and exit.
  std::string screenshotPath;
  // Frames to run before exiting (0: until the window closes).
  int frames = 0;
  // With a folder: run one fixed step a frame, as a screenshot run does, and write every
  // `framesOutEvery`-th frame into it as frame-000001.png, frame-000002.png, ... (the pictures
  // of an animated loop).
  std::string framesOutPath;
  int framesOutEvery = 1;
  // The TrueType font for the game's texts; empty takes the system's DejaVu Sans Bold.
  std::string fontPath;
  bool fullscreen = false;
  bool hasVsync = true;
  // Multisampling of the window's frame (0 or 1: none). Left off on a software rasteriser.
  int samples = 4;
};

}  // namespace sushi
