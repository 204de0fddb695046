#pragma once
#include <string>

// How a dialog closed: the answer of the button that closed it. A window's out-animation carries
// it by its name (the tween's parameters); the page that opened the window gets it typed.
enum class WindowResult { None, Resume, Menu, App, Close, Like, NoLike, View, Continue, NewGame };

// The result of a name ("Resume", "Menu", "app", "close", "like", "nolike", "view", "continue",
// "new"); None for any other name.
WindowResult ResultOf(const std::string& name);
// The name of a result; empty for None.
const char* NameOf(WindowResult result);
