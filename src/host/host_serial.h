// Serial lines on the host: a serial device through termios, a TCP connection to a server,
// one client on a loopback listening socket, or a pseudo-terminal.
#pragma once

#include <memory>
#include <string>

#include "machine/host_links.h"

namespace okb {

// The device is opened at OPEN of the port and set to its speed, parity, data and stop bits.
std::unique_ptr<SerialLink> MakeDeviceLink(std::string path);

// Connects to host:port at OPEN of the port.
std::unique_ptr<SerialLink> MakeTcpLink(std::string host, std::string port);

// Listens on 127.0.0.1:port from now on and takes one client at a time. Null, with `message`
// saying why, when the port cannot be had.
std::unique_ptr<SerialLink> MakeListenLink(int port, std::string* message);

// A new pseudo-terminal; `name` receives the name of its far end. Null when none can be had.
std::unique_ptr<SerialLink> MakePtyLink(std::string* name);

}  // namespace okb
