/*
 * Looks up a child by slash-separated path and a component by type, and expects references to the
 * very objects in the scene; a miss must throw ContentError, whose text names the owner's path and
 * the missing thing.
 */
#include "platform/Require.h"

#include <gtest/gtest.h>

#include "platform/ui/Text.h"

using platform::SceneObject;

TEST(Require, FindsWhatIsThereAndNamesTheOwnerAndWhatIsMissing) {
  SceneObject root("Building");
  SceneObject& label = root.CreateChild("Canvas").CreateChild("Gold").CreateChild("Text");
  label.AddComponent<platform::Text>();
  EXPECT_EQ(&platform::RequireChild(root, "Canvas/Gold/Text"), &label);
  EXPECT_EQ(&platform::RequireComponent<platform::Text>(label), label.GetComponent<platform::Text>());

  // The handler checks the message and rethrows, because EXPECT_THROW has to see the exception
  // leave the block.
  EXPECT_THROW(
      {
        try {
          platform::RequireChild(root, "Canvas/Progress");
        } catch (const platform::ContentError& e) {
          EXPECT_STREQ(e.what(), "/Building has no \"Canvas/Progress\"");
          throw;
        }
      },
      platform::ContentError);
  EXPECT_THROW(
      {
        try {
          platform::RequireComponent<platform::Text>(root);
        } catch (const platform::ContentError& e) {
          EXPECT_STREQ(e.what(), "/Building has no Text");
          throw;
        }
      },
      platform::ContentError);
}
