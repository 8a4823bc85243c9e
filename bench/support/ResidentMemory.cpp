/*
 * Scans the kernel's status text for one named field and turns its kibibytes into mebibytes; the
 * two public readings differ only in the field they ask for.
 */
#include "bench/support/ResidentMemory.h"

#include <cstdio>
#include <cstring>

namespace Korvale::Bench
{
namespace
{

double StatusFieldMebibytes(const char* field)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
    {
        return 0.0;
    }
    char line[256];
    double mebibytes = 0.0;
    const std::size_t fieldLength = std::strlen(field);
    while (std::fgets(line, sizeof line, status) != nullptr)
    {
        long kibibytes = 0;
        // The colon test rejects longer names that merely begin with the field. "VmRSS:  2048 kB"
        // parses as 2048 and gives 2.0.
        if (std::strncmp(line, field, fieldLength) == 0 && line[fieldLength] == ':' &&
            std::sscanf(line + fieldLength + 1, "%ld", &kibibytes) == 1)
        {
            mebibytes = static_cast<double>(kibibytes) / 1024.0;
            break;
        }
    }
    std::fclose(status);
    return mebibytes;
}

} // namespace

double ResidentMemory::CurrentMebibytes()
{
    return StatusFieldMebibytes("VmRSS");
}

double ResidentMemory::PeakMebibytes()
{
    return StatusFieldMebibytes("VmHWM");
}

} // namespace Korvale::Bench
