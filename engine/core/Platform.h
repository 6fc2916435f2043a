#pragma once

namespace engine {

// Whether this build runs on a phone or tablet (Android, iOS). Desktop and browser builds say no.
constexpr bool IsMobilePlatform() {
#if defined(__ANDROID__) || (defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    return true;
#else
    return false;
#endif
}

} // namespace engine
