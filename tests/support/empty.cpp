// Keeps the support library non-empty before any fixture exists.
namespace halberd_test_support_anchor {}
