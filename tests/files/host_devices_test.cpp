#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace okb {
namespace {

// Printers and serial ports on real host devices, driven by tests/files/host_devices_test.py:
// a pseudo-terminal and a loopback TCP server at the far end of COM1, printer commands
// through pipes, a printer file that cannot grow.
class HostDevicesTest : public testing::TestWithParam<const char*> {};

TEST_P(HostDevicesTest, Case) {
  std::string command = std::string("python3 " OKBASIC_SOURCE_DIR
                                    "/tests/files/host_devices_test.py " OKBASIC_BINARY " ") +
                        GetParam();
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, HostDevicesTest,
                         testing::Values("pty_serial", "device_serial", "tcp_serial",
                                         "listen_serial", "serial_settings", "serial_overflow",
                                         "printer_pipe", "printer_command_fails",
                                         "printer_full_disk"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace okb
