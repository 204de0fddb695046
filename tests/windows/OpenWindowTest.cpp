/*
 * Checks that the registered window templates produce their windows and that a window's result
 * reaches its opener only while that opener exists. The template check is one parameterised test
 * fed with closures, one for each listed class, while the registry check walks the entries
 * themselves. The last test takes a pause window through opening, a menu press and closing, once
 * with the opener present and once with it removed. It reads the outcome from a static list, which
 * stays readable in both cases.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "WindowsFixture.h"
#include "common/GlyphArtSet.h"
#include "content/templates/WindowTemplates.h"
#include "display/GameButton.h"
#include "windows/ContinueWin.h"
#include "windows/GameOverWin.h"
#include "windows/LevelCompleteWin.h"
#include "windows/LevelTipScript.h"
#include "windows/NoMoreLink.h"
#include "windows/OpenWindow.h"
#include "windows/PauseWin.h"
#include "windows/Popup.h"
#include "windows/Shop.h"
#include "windows/TipWIndowsScript.h"
#include "windows/TxtTip.h"
#include "windows/WindowRegistry.h"
#include "windows/newRecord.h"

using namespace engine;

namespace {

struct Registered {
  std::string window;
  // Whether the class's registered template makes an object under page that carries the class.
  std::function<bool(SceneObject* page)> opens;
};
// GoogleTest finds this by argument-dependent lookup and prints the window's name in failure
// messages; without it the parameter would show as raw bytes.
void PrintTo(const Registered& c, std::ostream* os) { *os << c.window; }

// Hides W behind a std::function, so classes with no common test type fit in one parameter list.
// The registry is looked up when the closure runs inside the test body, after SetUp, and not when
// the suite's values are built.
template <class W>
Registered Case(const std::string& name) {
  return {name, [](SceneObject* page) {
            SceneObject* o = WindowRegistry::Of<W>().Instantiate(page);
            // A template that makes nothing and one whose object lacks W both count as a failure.
            return o && o->GetComponent<W>() != nullptr;
          }};
}

class WindowRegistryTest : public WindowsFixture,
                           public ::testing::WithParamInterface<Registered> {};

TEST_P(WindowRegistryTest, EveryWindowClassOpensFromItsOwnTemplate) {
  EXPECT_TRUE(GetParam().opens(page));
}

// The last argument names each case after its window, so the names must be unique and hold only
// characters that are valid in a test name.
INSTANTIATE_TEST_SUITE_P(Windows, WindowRegistryTest,
                         ::testing::Values(Case<PauseWin>("PauseWin"),
                                           Case<GameOverWin>("GameOverWin"),
                                           Case<LevelCompleteWin>("LevelCompleteWin"),
                                           Case<Shop>("Shop"), Case<NoMoreLink>("NoMoreLink"),
                                           Case<LevelTipScript>("LevelTipScript"),
                                           Case<TxtTip>("TxtTip"), Case<newRecord>("newRecord"),
                                           Case<TipWIndowsScript>("TipWIndowsScript"),
                                           Case<ContinueWin>("ContinueWin"), Case<Popup>("Popup")),
                         [](const auto& info) { return info.param.window; });

TEST_F(WindowsFixture, EachClassIsRegisteredOnceWithAGroupOfTheBake) {
  std::vector<std::type_index> seen;
  for (const WindowRegistry::Entry& e : WindowRegistry::All()) {
    SCOPED_TRACE(e.window.name());
    // Counted before the push below, so the first sight of a class gives 0 and a repeat gives 1 or
    // more.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), e.window), 0) << "registered twice";
    EXPECT_FALSE(e.group.empty()) << "its pictures belong to no group of the bake";
    seen.push_back(e.window);
  }
}

// An opener whose record of the results it heard outlives it.
class RecordingOpener : public Sprite {
 public:
  static std::vector<WindowResult> heard;
};
std::vector<WindowResult> RecordingOpener::heard;

TEST_F(WindowsFixture, AWindowWhoseOpenerIsGoneTellsNobody) {
  for (bool gone : {false, true}) {
    SCOPED_TRACE(gone ? "opener gone" : "opener there");
    // The list is static and would otherwise carry the first pass's Menu into the second.
    RecordingOpener::heard.clear();
    auto* opener = page->AddComponent<RecordingOpener>();
    auto* w = OpenWindow<PauseWin>(
        templates::PauseWin_link(GlyphArtSet()), *opener,
        [](RecordingOpener& o, WindowResult result) { o.heard.push_back(result); });
    ASSERT_NE(w, nullptr);
    w->init();
    RunUntil(engine::Clock::Now() + 1.0);
    // Only the component goes. The page object stays as the window's parent, so the window itself
    // lives on and just its handle to the opener turns null.
    if (gone) page->RemoveComponent(opener);
    runner.Frame();
    w->MenuHandle();
    RunUntil(engine::Clock::Now() + 1.0);
    // With the opener there, exactly one Menu is expected, so a result delivered twice fails as
    // well.
    EXPECT_EQ(RecordingOpener::heard,
              gone ? std::vector<WindowResult>{} : std::vector<WindowResult>{WindowResult::Menu});
    w->Dispose();
    runner.Frame();
  }
}

}  // namespace
