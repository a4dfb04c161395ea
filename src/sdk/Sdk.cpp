// Vendor stand-ins live here; each service gets its own files.
namespace sdk {}
