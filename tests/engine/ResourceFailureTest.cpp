/*
 * Checks that a resource which can't be opened for want of file handles is reported with that
 * cause. A scene is loaded normally, then with all handles taken, then again once they are free.
 * The failure is kept and examined only after the handles are given back.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fcntl.h>

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneData.h"

namespace {

// Uses up every file handle the process may have, and gives them back at the end.
class OutOfFileHandles {
 public:
  OutOfFileHandles() {
    getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit low = saved_;
    // Lowering only the soft limit keeps the loop below short and lets the destructor raise it
    // again.
    low.rlim_cur = 64;
    setrlimit(RLIMIT_NOFILE, &low);
    for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) held_.push_back(fd);
  }
  ~OutOfFileHandles() {
    for (int fd : held_) ::close(fd);
    setrlimit(RLIMIT_NOFILE, &saved_);
  }

 private:
  rlimit saved_{};
  std::vector<int> held_;
};

}  // namespace

TEST(ResourceFailure, RunningOutOfFileHandlesIsReportedAsSuchNotAsAMissingScene) {
  engine::Platform::SetResourceFolder(std::filesystem::path(AW_TEST_SOURCE_DIR) / "resources");
  // Shows that the scene itself loads, so the next failure comes from the handles.
  ASSERT_NO_THROW(engine::SceneData::LoadResource("Scenes/First"));
  // Looked at once the handles are back: the sanitizers' own checks need descriptors too.
  std::exception_ptr failure;
  {
    OutOfFileHandles exhausted;
    try {
      engine::SceneData::LoadResource("Scenes/First");
    } catch (...) {
      failure = std::current_exception();
    }
  }
  std::string message;
  try {
    // If the load succeeded there is nothing to rethrow; the message stays empty and the checks
    // below fail.
    if (failure) std::rethrow_exception(failure);
  } catch (const engine::DataError& e) {
    message = e.what();
  }
  EXPECT_NE(message.find("cannot read the packaged resource \"Scenes/First\""), std::string::npos) << message;
  EXPECT_NE(message.find("Too many open files"), std::string::npos) << message;
  EXPECT_NO_THROW(engine::SceneData::LoadResource("Scenes/First")) << "fine again once handles are free";
  EXPECT_THROW(engine::SceneData::LoadResource("Scenes/NoSuchScene"), engine::DataError);
  engine::Platform::SetResourceFolder({});
}
