/* qsort as glibc sorts, for the Windows build. mingw-w64 takes qsort from msvcrt.dll, a quicksort
   that leaves equal elements in an order of its own; glibc's is a merge sort that keeps them in
   the order they came. Tesseract and Leptonica sort blobs, lines, words and boxes with qsort, so
   equal keys made pages read differently on Windows. This is glibc's merge: halves of n/2 and
   n - n/2 elements, the first half's element first when the two compare equal. The same
   comparisons in the same order give the same result even for a comparator that is not
   consistent. */

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

typedef int (*Compare)(const void*, const void*);

static void MergeSort(char* base, size_t count, size_t size, Compare compare, char* scratch) {
    if (count <= 1) {
        return;
    }
    size_t firstCount = count / 2;
    size_t secondCount = count - firstCount;
    char* first = base;
    char* second = base + firstCount * size;
    MergeSort(first, firstCount, size, compare, scratch);
    MergeSort(second, secondCount, size, compare, scratch);
    char* out = scratch;
    while (firstCount > 0 && secondCount > 0) {
        if (compare(first, second) <= 0) {
            memcpy(out, first, size);
            first += size;
            --firstCount;
        } else {
            memcpy(out, second, size);
            second += size;
            --secondCount;
        }
        out += size;
    }
    if (firstCount > 0) {
        memcpy(out, first, firstCount * size);
    }
    /* What is left of the second half is in place already. */
    memcpy(base, scratch, (count - secondCount) * size);
}

/* Without memory for the merge: insertion, which keeps equal elements in order as well. */
static void InsertionSort(char* base, size_t count, size_t size, Compare compare) {
    for (size_t i = 1; i < count; ++i) {
        for (size_t j = i; j > 0 && compare(base + (j - 1) * size, base + j * size) > 0; --j) {
            char* left = base + (j - 1) * size;
            char* right = base + j * size;
            for (size_t k = 0; k < size; ++k) {
                const char swap = left[k];
                left[k] = right[k];
                right[k] = swap;
            }
        }
    }
}

void qsort(void* base, size_t count, size_t size, Compare compare) {
    if (count <= 1 || size == 0) {
        return;
    }
    char* scratch = count <= SIZE_MAX / size ? malloc(count * size) : NULL;
    if (scratch == NULL) {
        InsertionSort(base, count, size, compare);
        return;
    }
    MergeSort(base, count, size, compare, scratch);
    free(scratch);
}
