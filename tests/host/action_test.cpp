// Running a host action on one item while the user's item selection is kept.
#include "host/action.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/host/host_fixture.h"

namespace {

using namespace qv_api::action;
using fern_test::as_item;

// The command id the fixture registers its recording action under; fern_sim_command_count counts
// the runs of that id.
constexpr int kCommand = 55555;

// Items a, b, c on one track; the test action records which of them are selected while it runs,
// and can delete some of them.
class KeptSelection : public fern_test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    void* track = fern_sim_add_track(nullptr);
    // Item k sits at k seconds and is 1 s long, and its index k maps to the name 'a' + k that
    // selected(), select() and item() use.
    for (int k = 0; k < 3; ++k) items_.push_back(fern_sim_add_item(track, k, 1.0));
    // Passing this as the context lets the static run callback reach the fixture's fields.
    fern_sim_set_action(kCommand, &KeptSelection::run, this);
  }
  static void run(void* project, void* context) {
    auto* self = static_cast<KeptSelection*>(context);
    self->project_ = project;
    self->during_ = self->selected();
    // Deletion comes after the selection is recorded, so during_ shows the selection the action
    // was given, not the one it leaves behind.
    for (char name : self->doomed_) fern_sim_delete_item(self->items_[name - 'a']);
  }
  // The names of the selected items among a, b, c ("-" for a deleted one).
  std::string selected() const {
    std::string names;
    // Unselected items add nothing and deleted ones add '-', so with a selected, b deleted and c
    // unselected the result is "a-".
    for (size_t k = 0; k < items_.size(); ++k) {
      if (!fern_sim_item_exists(items_[k])) names += '-';
      else if (fern_sim_item_selected(items_[k])) names += static_cast<char>('a' + k);
    }
    return names;
  }
  void select(const std::string& names) {
    // Only sets items as selected and never clears any, so a test that needs an exact selection
    // clears it first.
    for (char name : names) fern_sim_set_item_selected(items_[name - 'a'], 1);
  }
  MediaItem* item(char name) const { return as_item(items_[name - 'a']); }

  std::vector<void*> items_;
  std::string during_ = "not run";
  std::string doomed_;
  void* project_ = nullptr;
};

TEST_F(KeptSelection, TheActionSeesOnlyTheItemAndTheSelectionComesBack) {
  const struct {
    const char* before;
    char target;
    const char* after;
  } cases[] = {{"ab", 'c', "ab"}, {"ab", 'a', "ab"}, {"", 'b', ""}, {"abc", 'b', "abc"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " / " + c.target);
    // Clears all three items so each case starts from exactly its own before selection.
    for (void* p : items_) fern_sim_set_item_selected(p, 0);
    select(c.before);
    // Leaves a non-zero code, so the 0 checked below must come from this call.
    Bridge_IF::set_errorCode(99);
    EXPECT_TRUE(ActionMediaItemSelectKeep(item(c.target), kCommand));
    // During the run only the target is selected, whatever was selected before; for example,
    // before "ab" with target 'c' gives "c".
    EXPECT_EQ(during_, std::string(1, c.target));
    EXPECT_EQ(selected(), c.after);
    EXPECT_EQ(stored_code(), 0);
  }
  EXPECT_EQ(project_, fern_sim_current_project());  // run in the item's own project
  EXPECT_EQ(fern_sim_command_count(kCommand), 4);
}

TEST_F(KeptSelection, AnInvalidItemRunsNothingAndTouchesNoSelection) {
  select("ab");
  void* gone = items_[2];
  fern_sim_delete_item(gone);
  // Clears the records after c's deletion, so the counts below hold only calls made by the four
  // cases.
  fern_sim_clear_records();
  const struct {
    const char* what;
    std::function<bool()> run;
  } cases[] = {
      {"null", [] { return ActionMediaItemSelectKeep(nullptr, kCommand); }},
      {"deleted", [&] { return ActionMediaItemSelectKeep(as_item(gone), kCommand); }},
      {"index past the last", [] { return ActionMediaIdSelectKeep(nullptr, 2, kCommand); }},
      {"selected index past the last", [] { return ActionSelectedMediaIdSelectKeep(nullptr, 2, kCommand); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.run());
    EXPECT_EQ(stored_code(), 11);
  }
  EXPECT_EQ(fern_sim_command_count(kCommand), 0);
  EXPECT_EQ(fern_sim_call_count("SetMediaItemSelected"), 0);
  // The remembered a and b stay selected, and the deleted c reads as '-'.
  EXPECT_EQ(selected(), "ab-");
}

TEST_F(KeptSelection, LocatorFormsFindTheItemByIndex) {
  select("bc");
  // Among the selected b and c, selected index 1 is c.
  EXPECT_TRUE(ActionSelectedMediaIdSelectKeep(nullptr, 1, kCommand));
  EXPECT_EQ(during_, "c");
  EXPECT_TRUE(ActionMediaIdSelectKeep(nullptr, 0, kCommand));
  EXPECT_EQ(during_, "a");
  EXPECT_EQ(selected(), "bc");
}

TEST_F(KeptSelection, ItemsTheActionDeletedAreNotHandedBackToTheHost) {
  select("ab");
  doomed_ = "bc";  // a remembered item and the item the action ran on
  EXPECT_TRUE(ActionMediaItemSelectKeep(item('c'), kCommand));
  EXPECT_EQ(during_, "c");
  // b and c were deleted, so only a is selected again.
  EXPECT_EQ(selected(), "a--");
  // Neither deleted item is handed back to the host when the selection is restored.
  EXPECT_EQ(fern_sim_stale_handle_count(), 0);
}

}  // namespace
