// Keeps the common test library non-empty; shared fixtures live beside it.
namespace tallowby_test_common_anchor {
int anchor = 0;
}
