#include "web/Session.h"

#include "web/CallerTransfers.h"
#include "web/TransferThread.h"

namespace web {

struct Session::Transfers {
  explicit Transfers(SessionShare& share) : caller(share), thread(share) {}

  CallerTransfers caller;
  TransferThread thread;
};

Session::Session() : m_transfers(std::make_unique<Transfers>(m_share)) {}

Session::~Session() = default;

CallerTransfers& Session::callerTransfers() {
  return m_transfers->caller;
}

TransferThread& Session::transfers() {
  return m_transfers->thread;
}

}  // namespace web
