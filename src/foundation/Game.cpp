// The game library; each subsystem adds its own sources in its folder.
namespace game {}
