// Rendering an item's active take into a new take that keeps the old take's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "host/render.h"
#include "tests/host/host_fixture.h"

namespace {

using namespace qv_api::render;
using fern_test::as_item;

class ActiveTakeRender : public fern_test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Rendered takes go to the scene's own folder.
    fern_sim_set_project_info_string(nullptr, "RECORD_PATH", dir_.path().c_str());
    track_ = fern_sim_add_track(nullptr);
    // One track holding one item at 1.0 with a single 0.5-long take named kick.wav; most tests
    // render this item.
    raw_ = item_with_take(track_, 1.0, 0.5, "kick.wav", tone_source("kick.wav", 8000, 1, 0.5));
  }
  MediaItem* item() const { return as_item(raw_); }
  // The active take is read at each call, so after a render this names the new take.
  const char* active_name() const { return fern_sim_get_take_name(GetActiveTake(item())); }

  void* track_ = nullptr;
  void* raw_ = nullptr;
};

TEST_F(ActiveTakeRender, OneTakeIsRenderedWithoutCropping) {
  // The nonzero seed shows that a successful render sets the stored code back to 0.
  Bridge_IF::set_errorCode(99);
  EXPECT_TRUE(RenderMediaItemActiveTake(item()));
  EXPECT_EQ(stored_code(), 0);
  // With one take there is nothing to crop, so command 40131 never runs and 41999 runs once; the
  // new take is added beside the old one, made active and given its name.
  EXPECT_EQ(fern_sim_command_count(40131), 0);
  EXPECT_EQ(fern_sim_command_count(41999), 1);
  EXPECT_EQ(CountTakes(item()), 2);
  EXPECT_STREQ(active_name(), "kick.wav");
  // The new take plays the audio file the render wrote.
  auto* source = static_cast<PCM_source*>(fern_sim_get_take_source(GetActiveTake(item())));
  ASSERT_NE(source->GetFileName(), nullptr);
  EXPECT_EQ(std::filesystem::path(source->GetFileName()).parent_path(), dir_.path());
  // The render is not cropped, so the new file lasts the whole item, 0.5 seconds.
  EXPECT_NEAR(source->GetLength(), 0.5, 1e-3);
}

TEST_F(ActiveTakeRender, SeveralTakesAreCroppedToTheActiveOneFirst) {
  // Three takes with the middle one active; hat.wav has no source.
  void* other = fern_sim_add_take(raw_, "snare.wav", tone_source("snare.wav", 8000, 1, 0.5));
  fern_sim_add_take(raw_, "hat.wav", nullptr);
  fern_sim_set_active_take(raw_, other);
  EXPECT_TRUE(RenderMediaItemActiveTake(item()));
  EXPECT_EQ(fern_sim_command_count(40131), 1);
  EXPECT_EQ(fern_sim_command_count(41999), 1);
  // Cropped to one take and then rendered to a second: the crop came first.
  EXPECT_EQ(CountTakes(item()), 2);
  // The crop leaves snare.wav alone at index 0, and the rendered take beside it takes the same
  // name.
  EXPECT_STREQ(fern_sim_get_take_name(GetTake(item(), 0)), "snare.wav");
  EXPECT_STREQ(active_name(), "snare.wav");
}

TEST_F(ActiveTakeRender, TheSelectionIsKept) {
  void* selected = fern_sim_add_item(track_, 5.0, 1.0);
  fern_sim_set_item_selected(selected, 1);
  // The item is selected only for the render; afterwards the earlier selection is back and raw_ is
  // not left selected.
  EXPECT_TRUE(RenderMediaItemActiveTake(item()));
  EXPECT_TRUE(fern_sim_item_selected(selected));
  EXPECT_FALSE(fern_sim_item_selected(raw_));
}

TEST_F(ActiveTakeRender, NoItemOrNoActiveTakeRunsNothing) {
  // Only raw_ is selected, so selected index 1 is past the last; the items sit at indexes 0 to 2,
  // so index 3 is past the last and index 2 is the item with no active take.
  fern_sim_set_item_selected(raw_, 1);
  void* takeless = fern_sim_add_item(track_, 5.0, 1.0);
  void* inactive = item_with_take(track_, 7.0, 1.0, "x.wav", nullptr);
  fern_sim_set_active_take(inactive, nullptr);
  const struct {
    const char* what;
    std::function<bool()> run;
    int code;
  } cases[] = {
      {"null", [] { return RenderMediaItemActiveTake(nullptr); }, 11},
      {"index past the last", [] { return RenderMediaIdActiveTake(nullptr, 3); }, 11},
      {"selected index past the last", [] { return RenderSelectedMediaIdActiveTake(nullptr, 1); }, 11},
      {"no takes", [&] { return RenderMediaItemActiveTake(as_item(takeless)); }, 12},
      {"no active take", [] { return RenderMediaIdActiveTake(nullptr, 2); }, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.run());
    EXPECT_EQ(stored_code(), c.code);
  }
  // No failing case runs either command.
  EXPECT_EQ(fern_sim_command_count(40131) + fern_sim_command_count(41999), 0);
}

TEST_F(ActiveTakeRender, LocatorFormsRenderTheItemTheyFind) {
  fern_sim_set_item_selected(raw_, 1);
  // Both forms find raw_ at index 0; the first render sees one take, and the second sees two and
  // so crops once.
  EXPECT_TRUE(RenderSelectedMediaIdActiveTake(nullptr, 0));
  EXPECT_TRUE(RenderMediaIdActiveTake(nullptr, 0));
  EXPECT_EQ(fern_sim_command_count(41999), 2);
  EXPECT_EQ(fern_sim_command_count(40131), 1);  // the second render found two takes
  EXPECT_STREQ(active_name(), "kick.wav");
}

}  // namespace
