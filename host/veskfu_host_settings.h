#pragma once

namespace host {

// Host network tests run their own package registry and signing key: VESK_REGISTRY names
// the registry host, VESK_PKG_KEYS holds trusted Ed25519 public keys (64 hexadecimal
// digits each, separated by commas) in place of the built-in settings.
void host_veskfu_settings();

}  // namespace host
