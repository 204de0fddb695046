#pragma once

// Game-wide constants and the few run-time values several subsystems share. Static only.
class GameConfig {
 public:
  GameConfig() = default;
  // Does nothing; the values are set before first use.
  static void init() {}
  // Puts every field back to its start value (tests start clean).
  static void Reset();

  // Platforms and screen.
  static int IPHONE;
  static int ANDROID;
  static float Game_Width;
  static float Game_Height;

  // Game modes.
  static int ClassicMode;
  static int InfiniteMode;
  static int GameMode;
  static int InfiniteMaxTime;

  // Board.
  static int typeNum;
  static int xNum;
  static int yNum;
  static int tileWidth;
  static int tileHeigh;
  static float mapX;
  static float mapY;

  // Timing and scoring.
  static float LightTime;
  static int baseAddScore;
  static float combtimer;

  // Sound numbers.
  static int ButtonClip;
  static int LightClip;
  static int ClickClip;
  static int FrushClip;
  static int CancelClip;
  static int levelClearClip;
  static int GameOverClip;
  static int HumerClip;
  static int HintClip;
  static int NoMoreClip;
  static int CrushClip;

  // Gems.
  static int GEMNUM;
  static bool GemChange;
  static int SignInGemNum;
  static int earnGems;
  static bool openEarn;
  static bool canEarn;
  static float opentime;
  static int LevelMinGems;
  static int Frush_UseNum;
  static int Humber_UseNum;
  static int Bomb_UseNum;
  static int Search_UseNum;

  // Link-line piece kinds.
  static int HFLASH;
  static int VFLASH;
  static int LUFLASH;
  static int LDFLASH;
  static int RUFLASH;
  static int RDFLASH;
  static int HFLASH2;

  // Declared values that nothing reads.
  static int EACH_PAGE;
  static int LEVEL_TOTAL;
  static int HINT_NUM;
};
