// What the record base gives every record alike.
#include "core/values/qv_Record.h"

#include <gtest/gtest.h>

#include "core/values/ExcelSheetInfo.h"
#include "core/values/LoudnessRecord.h"
#include "core/values/MiddlewareInfo.h"
#include "core/values/RenderingOptions.h"
#include "core/values/qv_Path.h"
#include "core/values/qv_Peak.h"
#include "core/values/qv_WwiseObject.h"
#include "core/values/qv_WwiseState.h"
#include "tests/core/values/lua_fixture.h"

namespace {

template <typename Record>
class RecordBase : public fern_test::LuaTest {};

using Records = ::testing::Types<qv_object::qv_WwiseObject, qv_object::qv_WwiseState, qv_object::qv_WwiseStateGroup,
                                 qv_object::ExcelSheetInfo, qv_object::LoudnessRecord, qv_object::MiddlewareInfo,
                                 qv_object::RenderingOptions, qv_object::qv_Peak, qv_object::qv_Path>;
TYPED_TEST_SUITE(RecordBase, Records);

// A script can pass anything where a table belongs; nothing is read then, and nothing breaks.
TYPED_TEST(RecordBase, AValueThatIsNoTableIsPassedOver) {
  for (const char* value : {"42", "nil", "'Name'", "true"}) {
    SCOPED_TRACE(value);
    TypeParam record;
    this->read_into(record, value);
    record.for_each_field([](const char* key, const auto& cell) { EXPECT_FALSE(cell->is_set) << key; });
    EXPECT_TRUE(record.to_json().is_null());
  }
}

}  // namespace
