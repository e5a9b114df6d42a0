// A library opened by name when first needed: its functions, and a clear reason when
// the library or one of its functions is not there.

#include "engine/platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SharedLibrary, GivesTheFunctionsOfALibraryThatIsThere) {
  engine::SharedLibrary maths("libm.so.6");
  ASSERT_TRUE(maths.loaded()) << maths.error();
  auto* hypotenuse = maths.Function<double(double, double)>("hypot");
  ASSERT_NE(hypotenuse, nullptr) << maths.error();
  EXPECT_DOUBLE_EQ(hypotenuse(3.0, 4.0), 5.0);
  EXPECT_EQ(maths.error(), "");
}

TEST(SharedLibrary, NamesWhatIsMissing) {
  engine::SharedLibrary absent("libaerowisp-absent.so.0");
  EXPECT_FALSE(absent.loaded());
  EXPECT_EQ(absent.Function<void()>("anything"), nullptr);
  EXPECT_NE(absent.error().find("cannot load libaerowisp-absent.so.0"), std::string::npos) << absent.error();

  engine::SharedLibrary maths("libm.so.6");
  EXPECT_EQ(maths.Function<void()>("no_such_function_here"), nullptr);
  EXPECT_EQ(maths.error(), "libm.so.6 has no function no_such_function_here");
}

}  // namespace
