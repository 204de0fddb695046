#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A headless driver script: one command per line, "#" starts a comment.
//   tap X Y | press X Y | drag X Y | release X Y   a screen point given in the 480 x 800 design
//                                                  space (origin top-left, y down)
//   tapobj NAME | pressobj NAME                    the centre of the named object's collider
//   tapcell I J                                    the centre of board cell I, J (column, row)
//                                                  where the game screen shows it
//   key NAME                                       a key press by its name (Escape, Return, Space,
//                                                  Tab, Up, Down, Left, Right, H, R; no other)
//   wait S | frames N | pause | resume | focus 0|1 | quit | shot FILE | dump
//   step S                                         every later frame is S seconds (0 to 1), as a
//                                                  window's frames were in its recording
//   clock T                                        the local clock reads T (seconds of a clock
//                                                  whose fields read as the local time) from here
//   web [S]                                        a frame, then frames until no web request is
//                                                  in flight, waiting at most S s of wall-clock
//                                                  time (default 10) for the network
class Script {
 public:
  struct Command {
    int line = 0;
    std::string name;
    float x = 0, y = 0;  // design point, or seconds for wait and web
    double step = 0;     // seconds per frame, kept whole: a replay's frames are its recording's
    int64_t clock = 0;   // the local clock's reading for clock
    int count = 0;       // frames, focus, the column of tapcell
    int index = 0;       // the row of tapcell
    std::string text;    // object name or file
  };

  // Bounds that keep every script finite and every point on a float's scale.
  static constexpr int kMaxFrames = 1000000;      // frames one wait or frames command may run
  static constexpr float kMaxPoint = 1000000;     // design points lie within +-kMaxPoint
  static constexpr size_t kMaxBytes = 16u << 20;  // the largest script read

  // Reads a whole script for frames of step seconds; false with a message naming the line on the
  // first bad one. A line may not hold control characters other than tabs (a NUL, say).
  static bool Parse(const std::string& text, std::vector<Command>& out, std::string& error,
                    double step = 1.0 / 60.0);
  // The text without a UTF-8 byte-order mark at its start.
  static std::string WithoutByteOrderMark(const std::string& text);
};
