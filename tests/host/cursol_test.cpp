// The play and edit cursor: reading it by transport state, moving it in seconds and in frames
// from the project start or end.
#include "host/cursol.h"

#include <gtest/gtest.h>

#include "tests/host/host_fixture.h"

namespace {

using namespace qv_api::cursol;

class Cursor : public fern_test::HostTest {
 protected:
  // A project that ends at `end` seconds (0: no items).
  void project_ending_at(double end) {
    if (end > 0.0) fern_sim_add_item(fern_sim_add_track(nullptr), 0.0, end);
  }
};

TEST_F(Cursor, ReadsThePlayPositionOnlyWhileTheTransportRuns) {
  fern_sim_set_edit_cursor(nullptr, 1.0);
  fern_sim_set_play_position(nullptr, 4.25);
  const struct {
    int state;
    double position;
  } cases[] = {{0, 1.0}, {1, 4.25}, {2, 4.25}, {5, 4.25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    fern_sim_set_play_state(c.state);
    Bridge_IF::set_errorCode(99);
    double position = -1.0;
    EXPECT_TRUE(GetPlayCursorPosition(nullptr, &position));
    EXPECT_EQ(position, c.position);
    EXPECT_EQ(stored_code(), 0);
  }
}

TEST_F(Cursor, SecondsFromTheStartOrTheEnd) {
  project_ending_at(10.0);
  // While the transport runs, the end counts from where it plays: a recording (state 5) stays
  // at 4 s whatever the cursor does, and is what the position reads.
  const struct {
    int fromEnd;
    double seconds;
    int state;
    double cursor;
    double position;
  } cases[] = {{0, 12.5, 0, 12.5, 12.5}, {1, 2.0, 0, 12.0, 12.0}, {2, 2.0, 0, 12.0, 12.0},
               {-1, 0.5, 0, 10.5, 10.5}, {1, 2.0, 5, 6.0, 4.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fromEnd << ", state " << c.state);
    fern_sim_set_play_state(c.state);
    fern_sim_set_play_position(nullptr, 4.0);
    fern_sim_set_edit_cursor(nullptr, 3.0);
    double position = -1.0;
    EXPECT_TRUE(SetPlayCursorPosition(nullptr, c.fromEnd, c.seconds, &position));
    EXPECT_DOUBLE_EQ(fern_sim_get_edit_cursor(nullptr), c.cursor);
    EXPECT_DOUBLE_EQ(position, c.position);
  }
}

TEST_F(Cursor, SecondsReportWhatTheHostReadsBackNotTheRequest) {
  // A recording transport does not jump with the cursor: the position read back is where it is.
  fern_sim_set_play_state(5);
  fern_sim_set_play_position(nullptr, 3.0);
  double position = -1.0;
  EXPECT_TRUE(SetPlayCursorPosition(nullptr, 0, 12.5, &position));
  EXPECT_EQ(fern_sim_get_edit_cursor(nullptr), 12.5);
  EXPECT_EQ(position, 3.0);
  // Playing, the transport follows the cursor.
  fern_sim_set_play_state(1);
  EXPECT_TRUE(SetPlayCursorPosition(nullptr, 0, 7.0, &position));
  EXPECT_EQ(fern_sim_get_play_position(nullptr), 7.0);
  EXPECT_EQ(position, 7.0);
  // A time before the start is clamped by the host, and the clamped time is reported.
  fern_sim_set_play_state(0);
  EXPECT_TRUE(SetPlayCursorPosition(nullptr, 0, -2.0, &position));
  EXPECT_EQ(position, 0.0);
}

TEST_F(Cursor, FramesFromTheStartReportTheCountGiven) {
  const struct {
    int frames;
    double cursor;
  } cases[] = {{45, 1.5}, {0, 0.0}, {-30, 0.0}};  // the host clamps -1 s; the count stays
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    int reported = -99;
    EXPECT_TRUE(SetPlayCursorPositionFrame(nullptr, 0, c.frames, &reported));
    EXPECT_DOUBLE_EQ(fern_sim_get_edit_cursor(nullptr), c.cursor);
    EXPECT_EQ(reported, c.frames);
  }
}

TEST_F(Cursor, FramesFromTheEndReportTheTargetCutTowardZero) {
  const struct {
    double end;
    double fps;
    int frames;
    double cursor;
    int reported;
    int state = 0;  // a recording (5) plays on at 4 s: the base, not the end
  } cases[] = {
      {0.0, 30.0, 10, 10.0 / 30.0, 9},  // 30 * (0.333.. * 10000) * 0.0001 is a hair below 10
      {0.0, 30.0, 5, 5.0 / 30.0, 4},
      {0.0, 30.0, 20, 20.0 / 30.0, 19},
      {10.0, 30.0, 15, 10.5, 315},
      {4.0, 25.0, 25, 5.0, 125},
      {10.0, 30.0, 15, 4.5, 135, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    fern_sim_reset();
    project_ending_at(c.end);
    fern_sim_set_frame_rate(nullptr, c.fps, 0);
    fern_sim_set_play_state(c.state);
    fern_sim_set_play_position(nullptr, 4.0);
    int reported = -99;
    EXPECT_TRUE(SetPlayCursorPositionFrame(nullptr, 1, c.frames, &reported));
    EXPECT_DOUBLE_EQ(fern_sim_get_edit_cursor(nullptr), c.cursor);
    EXPECT_EQ(reported, c.reported);
  }
}

TEST_F(Cursor, FramesCountAtTheGivenProjectsRate) {
  void* other = fern_sim_add_project(nullptr);  // open, not current
  fern_sim_set_frame_rate(other, 25.0, 0);
  fern_sim_set_frame_rate(nullptr, 30.0, 0);
  int reported = -99;
  EXPECT_TRUE(SetPlayCursorPositionFrame(static_cast<ReaProject*>(other), 0, 45, &reported));
  EXPECT_DOUBLE_EQ(fern_sim_get_edit_cursor(other), 1.8);
  EXPECT_EQ(fern_sim_get_edit_cursor(nullptr), 0.0);
}

TEST_F(Cursor, FramesWithoutAUsableFrameRateLeaveTheCursor) {
  fern_sim_set_edit_cursor(nullptr, 2.0);
  fern_sim_set_frame_rate(nullptr, 0.0, 0);
  int reported = -99;
  EXPECT_FALSE(SetPlayCursorPositionFrame(nullptr, 0, 30, &reported));
  EXPECT_EQ(stored_code(), 1);
  EXPECT_EQ(fern_sim_get_edit_cursor(nullptr), 2.0);
  EXPECT_EQ(reported, -99);
}

}  // namespace
