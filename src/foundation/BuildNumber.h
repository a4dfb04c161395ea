#pragma once
// The build identifiers shipped as text resources: "revision" (the output of
// a revision query, with "Last Changed Rev: " and "Last Changed Date: "
// lines), "buildversion" and "gitlasthash". Each value is read once and kept
// while it is not empty; a missing or empty resource is read again next time.
#include <string>

namespace game {

class BuildNumber {
public:
    // The text after "Last Changed Rev: " up to the end of its line; empty
    // when the resource or the line is missing.
    static const std::string& GetSVNRevision();
    // The whole "buildversion" text without line breaks.
    static const std::string& GetJenkinsBuildVersion();
    // The whole "gitlasthash" text without line breaks.
    static const std::string& GetGitLashHash();
    // The "Last Changed Date: " value up to " +", in the default date-time
    // text form; the current local time when it does not read as a date.
    // Empty when the resource has no such line.
    static const std::string& GetSVNRevisionDate();

    // Forgets the cached values (the resources are read again).
    static void ResetCache();
};

}  // namespace game
