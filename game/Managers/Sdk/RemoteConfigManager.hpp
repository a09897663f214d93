#pragma once
// RemoteConfigManager: the hub's place for a remote-configuration service. The game has none
// yet, so the class holds nothing; the hub keeps one for the whole run.

namespace Kestrun::Utility {

class RemoteConfigManager {};

} // namespace Kestrun::Utility
