// WAQL texts: values go in unchanged, except that a double quote, which would end the quoted
// string and rewrite the query, is refused with 37.
#include "wwise/waql.h"

#include "tests/wwise/wwise_fixture.h"

namespace {

namespace waql = qv_api::Wwise::waql;

TEST(Waql, FillsPlaceholdersUnchangedAndRefusesDoubleQuotes) {
  EXPECT_EQ(waql::format("$ from object \"%s\"", std::string("\\A\\B 'c' %s")), "$ from object \"\\A\\B 'c' %s\"");
  EXPECT_EQ(waql::format("$ where id = \"%s\" or path = \"%s\"", std::string("x"), std::string("y")),
            "$ where id = \"x\" or path = \"y\"");
  for (const char* bad : {"\"", "x\" or type = \"Sound", "ok\""}) {
    try {
      waql::format("$ where id = \"%s\" or path = \"%s\"", std::string("fine"), std::string(bad));
      ADD_FAILURE() << bad;
    } catch (const qv_error::CommonExeption& e) {
      EXPECT_EQ(e.code, 37);
    }
  }
}

}  // namespace
