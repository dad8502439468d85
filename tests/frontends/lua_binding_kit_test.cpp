// The guarded region and the argument and result plumbing every Lua binding is built from.
#include "frontends/lua_binding_kit.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core/errors/Bridge_IF.h"
#include "core/values/ExcelSheetInfo.h"
#include "tests/core/values/lua_fixture.h"

namespace {

namespace kit = lua_binding_kit;

// Fixture for the binding-kit tests; `results` turns the values a binding left on the stack into
// one text that a test can compare.
class BindingKit : public fern_test::LuaTest {
 protected:
  // The results a binding left on top of the stack, described, after its arguments.
  std::string results(int count) {
    // Entries are joined by single spaces. A count of 0 gives an empty string, which is how a
    // failure result of `nothing` is shown as "0:".
    std::string out;
    // Walks the top `count` slots from the lowest upwards, so the text lists the results in the
    // order they were pushed.
    for (int i = lua_gettop(L) - count + 1; i <= lua_gettop(L); ++i) {
      // A copy goes on top because `describe_top` works on the top slot, while the original result
      // stays at its own index.
      lua_pushvalue(L, i);
      out += (out.empty() ? "" : " ") + describe_top();
    }
    return out;
  }
};

// `run<2, ...>` requires two arguments. With only one on the stack the body never runs, the
// failure result (two nils) is pushed, and code 44 is stored.
TEST_F(BindingKit, TooFewArgumentsStore44AndGiveTheFailureResultWithoutRunningTheBody) {
  // The code is cleared first, so the 44 checked below can only come from `run`.
  Bridge_IF::reset_errorCode();
  lua_pushstring(L, "only one");
  bool ran = false;
  const int n = kit::run<2, kit::nils<2>>(L, [&] {
    ran = true;
    return 0;
  });
  EXPECT_FALSE(ran);
  EXPECT_EQ(n, 2);
  // Three slots: the single argument stays where it was, and the two nils of the failure result
  // sit above it.
  EXPECT_EQ(lua_gettop(L), 3);
  EXPECT_EQ(results(2), "nil nil");
  EXPECT_EQ(Bridge_IF::last_errorCode(), 44);
}

// Arguments are counted by stack slots, not by value: two explicit nils meet a requirement of two,
// so the body runs.
TEST_F(BindingKit, EnoughArgumentsCountExplicitNils) {
  lua_pushnil(L);
  lua_pushnil(L);
  const int n = kit::run<2, kit::nil>(L, [&] { return kit::push(L, std::string("ran")); });
  EXPECT_EQ(n, 1);
  EXPECT_EQ(results(1), "\"ran\"");
}

// Whatever the body pushed before it failed is dropped; only the failure result is answered.
TEST_F(BindingKit, AFailureAnswersTheFailureResultOnTheStackAsTheBindingFoundIt) {
  // One way the body can fail, with a name that `SCOPED_TRACE` shows when an expectation fails.
  struct Case {
    const char* name;
    std::function<void()> fail;
  };
  // Four kinds of throw: a coded exception, a standard exception, a non-exception value and
  // `null_result`. All of them must lead to the same answer.
  const Case cases[] = {
      {"a coded failure", [] { throw qv_error::CommonExeption(38); }},
      {"a standard exception", [] { throw std::runtime_error("x"); }},
      {"anything thrown", [] { throw 7; }},
      {"a null result", [] { throw kit::null_result(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty stack, so what one case leaves behind cannot affect the next.
    lua_settop(L, 0);
    // One argument sits below the body's pushes. Afterwards the top is 3: this argument plus two
    // empty tables, with the three partial strings gone.
    lua_pushinteger(L, 1);
    // Code 12 is set beforehand. It must survive every failure path, including the coded exception
    // that carries 38.
    Bridge_IF::set_errorCode(12);
    const int n = kit::run<0, kit::empty_tables<2>>(L, [&] {
      lua_pushstring(L, "partial");
      lua_pushstring(L, "results");
      lua_pushstring(L, "pushed");
      c.fail();
      // This return is never reached, because `c.fail()` always throws.
      return 3;
    });
    EXPECT_EQ(n, 2);
    EXPECT_EQ(lua_gettop(L), 3);
    EXPECT_EQ(results(2), "{} {}");
    EXPECT_EQ(Bridge_IF::last_errorCode(), 12) << "the binding stores no code of its own";
  }
}

TEST_F(BindingKit, FailureResultsOfEveryShape) {
  // Generic over the failure type. The argument exists only so `decltype` can name the type for
  // `run`, and the result is "count:results", e.g. `nils<3>` gives "3:nil nil nil".
  const auto failing = [&](auto failure) {
    lua_settop(L, 0);
    using Failure = decltype(failure);
    // The explicit `-> int` gives the body an int return type. A lambda that only throws would
    // otherwise be deduced as returning void.
    const int n = kit::run<0, Failure>(L, []() -> int { throw 1; });
    return std::to_string(n) + ":" + results(n);
  };
  EXPECT_EQ(failing(kit::nil()), "1:nil");
  EXPECT_EQ(failing(kit::nils<3>()), "3:nil nil nil");
  EXPECT_EQ(failing(kit::nothing()), "0:");
  EXPECT_EQ(failing(kit::false_value()), "1:false");
  EXPECT_EQ(failing(kit::empty_text()), "1:\"\"");
}

// One operation with its arguments read by position: each reader's own default.
TEST_F(BindingKit, CallReadsEachArgumentByPositionWithItsReader) {
  // Renders the five read arguments as one text. The two flags are written next to each other with
  // no separator, e.g. "tf".
  const auto operation = [](std::string text, int number, int action, bool flag, bool overwrite) {
    return text + "|" + std::to_string(number) + "|" + std::to_string(action) + "|" + (flag ? "t" : "f") +
           (overwrite ? "t" : "f");
  };
  struct Case {
    const char* arguments;
    const char* result;
  };
  // Case 2 has no arguments, so each reader uses its default: "", 0, 1, false, true. Case 3 passes
  // the wrong kinds: numbers are not text, strings are not integers, and numbers are not flags, so
  // the defaults come back. Case 4 shows text cut at its NUL, 7.0 read as 7, and 7.5 read as 0
  // rather than the default of 1.
  const Case cases[] = {
      {"return 'a', 7, 3, true, false", "\"a|7|3|tf\""},
      {"return", "\"|0|1|ft\""},
      {"return 5, '7', '3', 1, 0", "\"|0|1|ft\""},
      {"return 'a\\0b', 7.0, 7.5, nil, nil", "\"a|7|0|ft\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    lua_settop(L, 0);
    // The chunk only returns its values; it is loaded here and run on the next line.
    ASSERT_EQ(luaL_loadstring(L, c.arguments), 0);
    // `LUA_MULTRET` keeps every returned value, so they become the binding's arguments at
    // positions 1 to n.
    lua_call(L, 0, LUA_MULTRET);
    // Each reader takes the argument at its own position, 1 to 5, and converts it into the
    // matching parameter of `operation`.
    const int n = kit::call<0, kit::nil>(L, operation, kit::text, kit::integer, kit::integer_or<1>, kit::flag,
                                         kit::flag_on_unless_false);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(results(1), c.result);
  }
}

TEST_F(BindingKit, ANullSharedResultEndsWithTheFailureResultAndKeepsTheOperationsCode) {
  Bridge_IF::set_errorCode(53);
  // An empty `shared_ptr` result counts as a failure: the nil failure result is answered, and the
  // code the operation set (53) is left as it was.
  const int n = kit::call<0, kit::nil>(L, [] { return std::shared_ptr<qv_object::ExcelSheetInfo>(); });
  EXPECT_EQ(n, 1);
  EXPECT_EQ(results(1), "nil");
  EXPECT_EQ(Bridge_IF::last_errorCode(), 53);
}

TEST_F(BindingKit, ResultsArePushedInOrderEachAsItsLuaForm) {
  std::vector<qv_object::ExcelSheetInfo> sheets(2);
  sheets[0].Name->set("A");
  int anchor = 0;
  // Only the address of `anchor` matters here; it is never used as a document, only pushed and
  // compared.
  auto* handle = reinterpret_cast<xlsx::Document*>(&anchor);
  xlsx::Document* none = nullptr;
  // Six values of different types are pushed in argument order, one Lua value each, and the call
  // returns that count. The null document handle becomes nil.
  EXPECT_EQ(kit::push(L, sheets, 3, 2.0, true, std::string("t"), none), 6);
  EXPECT_EQ(results(6), R"({1={Name="A"},2={}} int:3 float:2 true "t" nil)");
  EXPECT_EQ(kit::push(L, handle), 1);
  EXPECT_EQ(results(1), ud(&anchor));
  // A `RenderedFileLists` value pushes two tables, one per list, so it counts as two results.
  EXPECT_EQ(kit::push(L, qv_api::render::RenderedFileLists{{"a.wav"}, {}}), 2);
  EXPECT_EQ(results(2), R"({1="a.wav"} {})");
}

TEST_F(BindingKit, AnOperationCalledForItsEffectAnswersNothing) {
  lua_pushstring(L, "x");
  // The operation's return value of 1 is thrown away. The binding answers 0 results and leaves its
  // argument in place.
  EXPECT_EQ(kit::call_without_results<1>(L, [](std::string) { return 1; }, kit::text), 0);
  EXPECT_EQ(lua_gettop(L), 1);
}

}  // namespace
