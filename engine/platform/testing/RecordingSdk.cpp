/*
 * Installs a recording SDK as the process-wide one and notes each Initialize before handing it to
 * the shared handshake.
 */
#include "engine/platform/testing/RecordingSdk.hpp"

namespace engine {

RecordingSdk& RecordingSdk::InstallNew() {
    auto sdk = std::make_unique<RecordingSdk>();
    // Taken before the move empties `sdk`; valid until another Install replaces the object.
    RecordingSdk& ref = *sdk;
    PublisherSdk::Install(std::move(sdk));
    return ref;
}

void RecordingSdk::Initialize(const std::map<std::string, std::string>* params) {
    // Counted before the base call, so repeats that it ignores still show.
    ++initializeCalls;
    lastParamsWereNull = params == nullptr;
    DeferredReadySdk::Initialize(params);
}

} // namespace engine
