#pragma once
#include <string>
#include <vector>

// A headless driver script: one command per line, "#" starts a comment.
//   tap X Y | press X Y | drag X Y | release X Y   a screen point given in the 480 x 800 design
//                                                  space (origin top-left, y down)
//   tapobj NAME | pressobj NAME                    the centre of the named object's collider
//   tapcell I J                                    the centre of board cell I, J (column, row)
//                                                  where the game screen shows it
//   wait S | frames N | pause | resume | focus 0|1 | quit | shot FILE | dump
class Script {
 public:
  struct Command {
    int line = 0;
    std::string name;
    float x = 0, y = 0;  // design point, or seconds for wait
    int count = 0;       // frames, focus, the column of tapcell
    int index = 0;       // the row of tapcell
    std::string text;    // object name or file
  };

  // Reads a whole script; false with a message naming the line on the first bad one.
  static bool Parse(const std::string& text, std::vector<Command>& out, std::string& error);
};
