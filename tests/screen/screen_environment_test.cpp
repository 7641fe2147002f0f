// Test-wide set-up of the screen tests.

#include <dlfcn.h>
#include <link.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The GL driver keeps some memory to the end of the process, pointed to from its own data, and is
// unloaded (when the display connection closes at exit) before the leak check runs: LeakSanitizer
// would then report that memory, from a module it can no longer name. Once the tests are done,
// this pins every GL driver module that is loaded, so that the memory stays reachable; the
// suppressions below catch whatever a driver still loses.
class KeepGlDriversLoaded : public ::testing::Environment {
 public:
  void TearDown() override {
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* found) {
          const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
          if (name.find("_dri.so") != std::string::npos) {
            static_cast<std::vector<std::string>*>(found)->push_back(name);
          }
          return 0;
        },
        &drivers);
    for (const std::string& driver : drivers) {
      dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
  }
};

[[maybe_unused]] ::testing::Environment* const kKeepDrivers =
    ::testing::AddGlobalTestEnvironment(new KeepGlDriversLoaded);

}  // namespace

extern "C" const char* __lsan_default_suppressions() {
  return "leak:_dri.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:libLLVM\n";
}
