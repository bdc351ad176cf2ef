#include "app/StarTotal.h"

namespace {

// Byte ranges of the star table, by record and level (four bytes a record).
constexpr int kFirstPicturesEnd = 10 * 4;
constexpr int kPicturesBegin = 60 * 4, kPicturesEnd = 160 * 4;
constexpr int kPhotosBegin = 260 * 4, kPhotosEnd = 310 * 4;

int earned(const signed char* table, int begin, int end) {
    int sum = 0;
    for (int i = begin; i < end; ++i)
        if (table[i] >= 1 && table[i] <= 3) sum += table[i];
    return sum;
}

}  // namespace

int16_t starTotal(const signed char* table) {
    int sum = 0;
    for (int i = 0; i < kFirstPicturesEnd; ++i) sum += table[i];
    sum += earned(table, kPicturesBegin, kPicturesEnd) + earned(table, kPhotosBegin, kPhotosEnd);
    return static_cast<int16_t>(sum);
}
