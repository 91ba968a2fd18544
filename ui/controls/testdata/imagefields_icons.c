/* An icon library: its resources are all it holds. */
int ImageFieldsFixture(void) { return 1; }
