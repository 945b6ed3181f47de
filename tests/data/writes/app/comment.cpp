// Planted: a comment that names QSaveFile and std::ofstream is no write.
void Nothing() {}
