"""Generators for the files Kovaplan ships besides its code: logo and icons, bundle content."""
