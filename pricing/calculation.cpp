// implemented in the next commits
