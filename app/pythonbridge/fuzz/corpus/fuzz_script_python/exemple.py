#Exemple
import Vexmetra as r
for i in range(0,N) : r.z[i]=r.x[i]+r.y[i]
r.k = 2
if a == b :
  plt.show()
