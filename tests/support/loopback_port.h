// Ports on the loopback interface for the servers the tests start.
#pragma once

namespace testing_support {

// A port nobody listens on right now.
int FreeLoopbackPort();

// Whether something accepts connections on `port` of 127.0.0.1.
bool LoopbackPortAccepts(int port);

}  // namespace testing_support
