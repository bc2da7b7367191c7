/*
 * Checks the state a newly built project starts in before any type is chosen.
 */
#include <gtest/gtest.h>

#include "model/project.h"

TEST(Project, StartsEmptyWithNoTypeChosen) {
  CProject project;
  EXPECT_TRUE(project.items.empty());
  EXPECT_EQ(project.projectType, 0);
  EXPECT_TRUE(project.albumsAllowed);
  EXPECT_FALSE(project.cancelRequested);
}
