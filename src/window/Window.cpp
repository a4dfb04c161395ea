// The desktop window backend lives in this folder.
namespace window {}
