#pragma once
// How the local advertising stand-in behaves. The mode is a deployment setting,
// so the offline and failure paths can be tried by hand:
//   AEROWISP_ADS_MODE=online   (default) initialises, placements become ready, videos play
//   AEROWISP_ADS_MODE=offline  never initialised, nothing ever ready (no network)
//   AEROWISP_ADS_MODE=fail     initialises and gets ready, but every show fails

namespace engine {

enum class LocalAdMode { Online, Offline, Fail };

struct LocalAdSettings {
  LocalAdMode mode = LocalAdMode::Online;
  float readySeconds = 2;  // unscaled seconds from initialisation, or from the end of a show, to ready
  float videoSeconds = 5;  // unscaled seconds of the countdown before a video counts as watched

  // The defaults with the mode from AEROWISP_ADS_MODE; an unknown value is logged and ignored.
  static LocalAdSettings FromEnvironment();
};

}  // namespace engine
