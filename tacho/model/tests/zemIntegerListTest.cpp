/*
 * Checks that TIntegerList keeps insertion order and duplicates, and that a bad index raises
 * EListError.
 */
#include "tacho/model/zemIntegerList.h"

#include <gtest/gtest.h>

#include "tacho/model/zemExceptions.h"

namespace karvelon::test_zemIntegerList {
namespace {

TEST(TIntegerList, KeepsOrderAndDuplicates) {
    TIntegerList list;
    for (int v : {5, -2, 5, 9}) list.Add(v);
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.IndexOf(5), 0);
    EXPECT_EQ(list.IndexOf(7), -1);
    list.Delete(0);
    EXPECT_EQ(list.GetItem(0), -2);
    // Deleting the first 5 moves the rest down, leaving -2, 5, 9, so the second 5 is now found at
    // 1.
    EXPECT_EQ(list.IndexOf(5), 1);
    list.Sort();
    EXPECT_EQ(list.GetItem(0), -2);
    EXPECT_EQ(list.GetItem(2), 9);
    // A list can be added to itself: its three values are appended once, giving six.
    list.AddList(list);
    EXPECT_EQ(list.GetCount(), 6);
    EXPECT_EQ(list.GetItem(5), 9);
}

TEST(TIntegerList, IndexOutsideTheListRaises) {
    TIntegerList list;
    list.Add(1);
    EXPECT_THROW(list.GetItem(1), EListError);
    EXPECT_THROW(list.GetItem(-1), EListError);
    EXPECT_THROW(list.SetItem(1, 3), EListError);
    EXPECT_THROW(list.Delete(2), EListError);
    list.Clear();
    EXPECT_THROW(list.GetItem(0), EListError);
}

}  // namespace
}  // namespace karvelon::test_zemIntegerList
