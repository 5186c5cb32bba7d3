"""A stand-in for the Live remote script: just what the installer looks at."""
