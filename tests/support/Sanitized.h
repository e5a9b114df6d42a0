#pragma once
// Whether the test program runs under the address sanitizer: slow, and keeping file
// descriptors of its own, so some tests run shorter or skip a fault there.

#if defined(__SANITIZE_ADDRESS__)
#define AW_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AW_TEST_SANITIZED 1
#endif
#endif

namespace aw_test {

#ifdef AW_TEST_SANITIZED
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace aw_test
